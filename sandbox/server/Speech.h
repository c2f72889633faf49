#pragma once
#include <string>

namespace sandbox {

/// The language the stand-in servers write in: the service server's texts, and the names in the game server's
/// tables and replies (runes, collection books, gift shops, marks, seeds ...). The client's own language is always
/// Chinese Simplified and says so at sign-in, so a real server writes Chinese; the stand-in servers write the English
/// column unless asked for the Chinese one, so that the screens can be read in either.
enum class Speech { English, Chinese };

/// The language of the servers that are building their tables or answering now.
Speech speech();

/// A name as the servers write it, in both languages.
struct Words {
    const char* english;
    const char* chinese;
    /// The name in the language of the servers answering now.
    const char* said() const;
};

/// The name in the language of the servers answering now.
inline const char* say(const char* english, const char* chinese) { return Words{english, chinese}.said(); }

/// A text the servers keep to say later (a mail's title), in both languages: said in the language of the servers
/// answering when it is read, not of those that wrote it.
struct Wording {
    std::string english;
    std::string chinese;
    std::string said() const;
};

/// Both languages of a text to keep.
inline Wording both(const char* english, const char* chinese) { return {english, chinese}; }
/// Texts put together, each language with its own.
Wording operator+(Wording a, const Wording& b);
/// A text followed by words that read the same in both (a number, a code).
Wording operator+(Wording a, const std::string& b);

/// Makes the servers of one sandbox the ones answering, for as long as it lives (the sandbox holds its lock).
class Speaking {
public:
    explicit Speaking(Speech speech);
    ~Speaking();
    Speaking(const Speaking&) = delete;
    Speaking& operator=(const Speaking&) = delete;

private:
    Speech _before;
};

}  // namespace sandbox

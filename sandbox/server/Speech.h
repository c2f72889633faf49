#pragma once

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

#include "server/Speech.h"

namespace sandbox {
namespace {
// One sandbox answers at a time: it sets this under its lock while it builds its tables or answers a request.
Speech current = Speech::English;
}  // namespace

Speech speech() { return current; }

const char* Words::said() const { return current == Speech::Chinese && chinese && *chinese ? chinese : english; }

std::string Wording::said() const { return current == Speech::Chinese && !chinese.empty() ? chinese : english; }

Wording operator+(Wording a, const Wording& b) {
    a.english += b.english;
    a.chinese += b.chinese;
    return a;
}

Wording operator+(Wording a, const std::string& b) {
    a.english += b;
    a.chinese += b;
    return a;
}

Speaking::Speaking(Speech speech) : _before(current) { current = speech; }
Speaking::~Speaking() { current = _before; }

}  // namespace sandbox

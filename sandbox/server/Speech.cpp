#include "server/Speech.h"

namespace sandbox {
namespace {
// One sandbox answers at a time: it sets this under its lock while it builds its tables or answers a request.
Speech current = Speech::English;
}  // namespace

Speech speech() { return current; }

const char* Words::said() const { return current == Speech::Chinese && chinese && *chinese ? chinese : english; }

Speaking::Speaking(Speech speech) : _before(current) { current = speech; }
Speaking::~Speaking() { current = _before; }

}  // namespace sandbox

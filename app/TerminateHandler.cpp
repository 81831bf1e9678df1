// What the client does with an exception nobody catches: it ends at once.
//
// The runtime library's own handler first prints the exception's type name,
// demangled, to the standard error stream. A GUI program has no such stream, and
// the demangler that handler needs (with the printf machinery it pulls in) is the
// largest single piece of the runtime in the executable, some 60 KB. Defining the
// handler here, in the program, keeps the library's one out of the link. Start-up
// installs the same silent end as the terminate handler; this one covers the moments
// before that.
#include "app/Startup.h"

#if defined(__GLIBCXX__) || defined(__GNUC__)
namespace __gnu_cxx {
// The library's own name for its default handler: defining it is the point.
void __verbose_terminate_handler();   // NOLINT(bugprone-reserved-identifier)
void __verbose_terminate_handler() {  // NOLINT(bugprone-reserved-identifier)
    EndProcessSilently();
}
}  // namespace __gnu_cxx
#endif

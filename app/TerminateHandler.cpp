// What the client does with an exception nobody catches: it ends at once.
//
// The runtime library's own handler first prints the exception's type name,
// demangled, to the standard error stream. A GUI program has no such stream, and
// the demangler that handler needs (with the printf machinery it pulls in) is the
// largest single piece of the runtime in the executable, some 60 KB. Defining the
// handler here, in the program, keeps the library's one out of the link. Start-up
// installs the same silent end as the terminate handler; this one covers the moments
// before that.
#include <new>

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

// The library reports a misuse it detects (a string or vector grown past its
// maximum, an index out of range) by throwing one of its logic or runtime errors,
// which this program never catches: they end it through the terminate handler above.
// Ending here directly does the same, and keeps the library's exception classes, with
// the reference-counted string they carry, out of the program (some 50 KB). Running
// out of memory still throws std::bad_alloc, which the package reader catches.
#if defined(__GLIBCXX__) || defined(__GNUC__)
namespace std {
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl58-cpp)
void __throw_bad_alloc() {
    throw std::bad_alloc();
}
void __throw_bad_array_new_length() {
    throw std::bad_array_new_length();
}
void __throw_length_error(const char*) {
    EndProcessSilently();
}
void __throw_logic_error(const char*) {
    EndProcessSilently();
}
void __throw_out_of_range(const char*) {
    EndProcessSilently();
}
void __throw_out_of_range_fmt(const char*, ...) {
    EndProcessSilently();
}
void __throw_invalid_argument(const char*) {
    EndProcessSilently();
}
void __throw_runtime_error(const char*) {
    EndProcessSilently();
}
void __throw_bad_function_call() {
    EndProcessSilently();
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl58-cpp)
}  // namespace std
#endif

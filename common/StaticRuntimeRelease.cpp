// Linked into self-contained plug-ins only (SELF_CONTAINED_PLUGINS), which carry their own copy
// of the C++ runtime. That copy sets aside its exception-handling emergency pool (about 70 KB)
// when the plug-in is loaded and never frees it; unloading the plug-in gives it back, so that
// loading and unloading again leaks nothing.
namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {

__attribute__((destructor)) void releaseStaticRuntime() {
    __gnu_cxx::__freeres();
}

} // namespace

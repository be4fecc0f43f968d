// Our warning flags again after an stb header (see stb_warnings_off.hpp).
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#elif defined(_MSC_VER)
#pragma warning(pop)
#endif

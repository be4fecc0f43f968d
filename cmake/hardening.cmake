# The protections every program of the build gets, the user's own release build included: those
# Debian builds its own programs with (dpkg-buildflags with hardening=+all), and their Windows
# counterparts. Each flag is tried on the toolchain first, so an older or another compiler builds
# without the one it lacks. What no toolchain here offers is named in packaging/README.md.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# velomire_harden_compile(FLAG): FLAG for C and C++ (never for the resource compiler), if the
# compiler takes it.
function(velomire_harden_compile flag)
  string(MAKE_C_IDENTIFIER "VELOMIRE_CXX_HAS${flag}" var)
  check_cxx_compiler_flag("${flag}" ${var})
  if(${var})
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${flag}>")
  endif()
endfunction()

# velomire_harden_link(FLAG): FLAG (in check_linker_flag's LINKER: form) for every link, if the
# linker takes it.
function(velomire_harden_link flag)
  string(MAKE_C_IDENTIFIER "VELOMIRE_LINKER_HAS${flag}" var)
  check_linker_flag(CXX "${flag}" ${var})
  if(${var})
    add_link_options("${flag}")
  endif()
endfunction()

if(MSVC)
  # /GS (stack cookies), /DYNAMICBASE, /HIGHENTROPYVA, /NXCOMPAT and /TSAWARE are the compiler's
  # and linker's defaults. Control Flow Guard checks every indirect call against the valid
  # targets; CET shadow stacks check every return.
  velomire_harden_compile(/guard:cf)
  velomire_harden_link(/guard:cf)
  velomire_harden_link(/CETCOMPAT)
  return()
endif()

# A canary in every function with an array or a local whose address is taken: a stack overrun is
# caught when the function returns. The compiler driver links the canary's runtime when the link
# has the flag too: MinGW's libssp (statically, with -static), which also holds FORTIFY's checks.
velomire_harden_compile(-fstack-protector-strong)
if(VELOMIRE_CXX_HAS_fstack_protector_strong)
  add_link_options(-fstack-protector-strong)
endif()

# Reads and writes of known size checked at run time (memcpy, snprintf, ...): level 3 also checks
# sizes known only at run time; glibc takes it as level 2 where the compiler lacks the builtin it
# needs. It needs the optimiser. Left out when the build's own flags choose a level already, and
# under the sanitizers, whose checks report more and which it would preempt (a checked strcpy
# aborts before AddressSanitizer can say where the overrun went).
if(NOT VELOMIRE_SANITIZE AND NOT VELOMIRE_TSAN
   AND NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3 -fstack-protector-strong")
  check_cxx_source_compiles([[
    #include <cstring>
    int main(int argc, char** argv) {
        char copy[8];
        std::strcpy(copy, argc > 1 ? argv[1] : "");
        return copy[0];
    }]] VELOMIRE_FORTIFY_LINKS)
  unset(CMAKE_REQUIRED_FLAGS)
  if(VELOMIRE_FORTIFY_LINKS)
    # -U first: some compilers predefine a level of their own, and a second definition warns.
    set(_optimised "$<CONFIG:Release,MinSizeRel,RelWithDebInfo>")
    add_compile_options(
      "$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,${_optimised}>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
  endif()
endif()

if(WIN32)
  # Windows' loader: ASLR with a 64-bit base (DYNAMIC_BASE keeps the relocations it needs),
  # no execution from data pages, and no INI and registry mapping for Remote Desktop sessions
  # (TERMINAL_SERVER_AWARE). Recent binutils set the first three by default; older ones do not.
  # Stack-clash protection is built into Windows' ABI (every large frame probes its pages
  # through ___chkstk_ms), and CET shadow stacks need a flag this linker cannot write.
  velomire_harden_link(LINKER:--dynamicbase)
  velomire_harden_link(LINKER:--high-entropy-va)
  velomire_harden_link(LINKER:--nxcompat)
  velomire_harden_link(LINKER:--tsaware)
  return()
endif()

# A large stack allocation probes every page it takes, so it cannot jump over the guard page
# into another mapping.
velomire_harden_compile(-fstack-clash-protection)
# Indirect-branch targets and shadow-stack marks for Intel CET (x86 only); the kernel and the C
# library enforce them only when every object linked carries them (packaging/README.md).
velomire_harden_compile(-fcf-protection=full)
# Position-independent executables, so the program itself is placed at random too. Most
# compilers (Debian's among them) make them by default; this makes sure. Not CMake's
# POSITION_INDEPENDENT_CODE: that compiles static libraries with -fPIC, whose functions may be
# interposed and so are inlined less. Shared libraries keep the -fPIC CMake gives them.
check_cxx_compiler_flag(-fPIE VELOMIRE_CXX_HAS_fPIE)
check_linker_flag(CXX -pie VELOMIRE_LINKER_HAS_pie)
if(VELOMIRE_CXX_HAS_fPIE AND VELOMIRE_LINKER_HAS_pie)
  set(_type "$<TARGET_PROPERTY:TYPE>")
  set(_shared "$<OR:$<STREQUAL:${_type},SHARED_LIBRARY>,$<STREQUAL:${_type},MODULE_LIBRARY>>")
  add_compile_options("$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:${_shared}>>:-fPIE>")
  add_link_options("$<$<STREQUAL:${_type},EXECUTABLE>:-pie>")
endif()
# The relocation tables are made read-only after start (RELRO), once every symbol is bound at
# load (BIND_NOW), so no function pointer the loader wrote can be overwritten later.
velomire_harden_link(LINKER:-z,relro)
velomire_harden_link(LINKER:-z,now)

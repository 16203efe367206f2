# Memory-checking builds: QUILLET_SANITIZE builds every target with
# AddressSanitizer (leak checking included) and UndefinedBehaviorSanitizer,
# for running the tests; QUILLET_FUZZ also needs clang (see fuzz/).
option(QUILLET_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUILLET_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)

if(QUILLET_SANITIZE OR QUILLET_FUZZ)
  set(default_heap_blocks ON)
else()
  set(default_heap_blocks OFF)
endif()
option(QUILLET_HEAP_LARGE_BLOCKS
       "Take blocks of 1 MiB and more from the ordinary allocator instead of mapping them, so that AddressSanitizer checks them"
       ${default_heap_blocks})
if(QUILLET_HEAP_LARGE_BLOCKS)
  add_compile_definitions(QUILLET_HEAP_LARGE_BLOCKS)
endif()

if(QUILLET_SANITIZE OR QUILLET_FUZZ)
  # Any report stops the program with a failure; -O1 keeps the tests quick.
  set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's vptr check rejects calls through member-function pointers of
    # CCmdTarget when it is a second base, as in CFrameWnd: legal C++ that
    # clang's check accepts. Only that check is left out.
    list(APPEND sanitizer_flags -fno-sanitize=vptr)
  endif()
  add_compile_options(${sanitizer_flags} -O1)
  add_link_options(${sanitizer_flags})
endif()

if(QUILLET_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILLET_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

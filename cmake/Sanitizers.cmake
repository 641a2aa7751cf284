# Sanitizer builds. Every error halts the program, so that a test run fails on the first one.
set(TSUKIHI_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
if(TSUKIHI_FUZZ)
  # The library and the fuzz target carry the fuzzer's coverage instrumentation as well.
  add_compile_options(-fsanitize=fuzzer-no-link ${TSUKIHI_SANITIZER_FLAGS})
  add_link_options(${TSUKIHI_SANITIZER_FLAGS})
elseif(TSUKIHI_SANITIZE)
  add_compile_options(${TSUKIHI_SANITIZER_FLAGS})
  add_link_options(${TSUKIHI_SANITIZER_FLAGS})
endif()

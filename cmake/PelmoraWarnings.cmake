# pelmora_warnings: the compiler warnings for our own code. Every target of the project links it
# PRIVATE; nothing is set globally, so third-party code built here (GoogleTest in the cross build)
# keeps its own flags, and a consumer of one of our libraries gets none of ours. GCC, Clang and
# mingw-w64 share the flags. Only C++ sources get them: windres must not see them.
option(PELMORA_WERROR "Treat compiler warnings in our own code as errors" OFF)

add_library(pelmora_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  target_compile_options(pelmora_warnings INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall>
    $<$<COMPILE_LANGUAGE:CXX>:-Wextra>
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<BOOL:${PELMORA_WERROR}>>:-Werror>)
elseif(MSVC)
  target_compile_options(pelmora_warnings INTERFACE /W4 $<$<BOOL:${PELMORA_WERROR}>:/WX>)
endif()

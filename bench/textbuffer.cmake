quillet_bench(textbuffer quillet_textbuffer)
target_compile_definitions(bench_textbuffer PRIVATE QUILLET_BENCH_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")

quillet_bench(parse quillet_xmlui quillet_xml)
target_compile_definitions(bench_parse PRIVATE QUILLET_BENCH_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")

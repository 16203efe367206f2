quillet_bench(tags quillet_app Qt6::Test quillet_bench_gui_main)

quillet_bench(align quillet_app Qt6::Test quillet_bench_gui_main)

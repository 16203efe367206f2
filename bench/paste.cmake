quillet_bench(paste quillet_textview Qt6::Test quillet_bench_gui_main)

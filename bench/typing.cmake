quillet_bench(typing quillet_textview Qt6::Test quillet_bench_gui_main)

quillet_bench(longline quillet_textview Qt6::Test quillet_xmlui quillet_bench_gui_main)

quillet_bench(recovery quillet_xml quillet_textview Qt6::Test quillet_bench_gui_main)

quillet_bench(caret quillet_textview Qt6::Widgets)

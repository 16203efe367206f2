quillet_bench(textview quillet_textview quillet_xmlui Qt6::Widgets)

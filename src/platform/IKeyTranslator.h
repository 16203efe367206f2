#pragma once

class QKeyEvent;

// What a widget asks about a key before any shortcut or the widget itself
// sees it: true when the key belongs to its view's key table and has been
// handled as that key's command.
class IKeyTranslator {
public:
    virtual bool TranslateKey(QKeyEvent* pEvent) = 0;

protected:
    ~IKeyTranslator() = default;
};

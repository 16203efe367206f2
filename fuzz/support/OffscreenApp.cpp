/*
 * Sets the environment first and builds the application last, because Qt takes its platform and
 * folders from those variables.
 */
#include "support/OffscreenApp.h"

#include "support/FuzzCheck.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

void StartOffscreenApp(int* /*pArgc*/, char*** pArgv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Removed again when the run ends.
    static QTemporaryDir s_home(QDir::tempPath() + "/quillet-fuzz-XXXXXX");
    FUZZ_CHECK(s_home.isValid());
    const std::string strHome = s_home.path().toStdString();
    for (const char* pszName : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        setenv(pszName, strHome.c_str(), 1);
    // libFuzzer's options are not the application's.
    static int s_nArgs = 1;
    // QApplication keeps a reference to the argument count, so the count has to outlive this
    // function.
    static QApplication s_app(s_nArgs, *pArgv);
}

#pragma once

// Starts the one QApplication that widgets and fonts need, on the offscreen
// platform, with settings and state in a temporary folder of its own.
void StartOffscreenApp(int* pArgc, char*** pArgv);

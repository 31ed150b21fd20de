// The one QApplication of a test program (tovu_test APP screens) whose windows must fit
// screens of several sizes: offscreen, on three screens side by side, 800 x 600 (the
// primary one), 1280 x 800 and 640 x 480 (fixtures/screens/three-screens.json), each window
// given a frame by the platform.
#include "support/AppEnvironment.h"

#include <QApplication>

TOVU_TEST_APPLICATION_ON(QApplication, "offscreen:configfile=" TOVU_FIXTURES_DIR "/screens/three-screens.json");

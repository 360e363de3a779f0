#pragma once

#include <QTest>

#include "platform/ui/Application.h"
#include "platform/ui/WindowStyle.h"

// Runs a Qt Test class inside the program's own application object, with the window look.
#define TARNWICK_APP_TEST_MAIN(TestClass)   \
  int main(int argc, char** argv) {         \
    TApplication application(argc, argv);   \
    UseWindowLook();                        \
    TestClass test;                         \
    return QTest::qExec(&test, argc, argv); \
  }

/*
 * Turns off Qt's own removal and leaves it to RemoveTree, for a folder that was really made.
 */
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include "tests/support/RemoveTree.h"

namespace fixtures {

TempDir::TempDir() : dir_(QDir::tempPath() + "/tarnwick-test-XXXXXX") {
  dir_.setAutoRemove(false);
  path_ = QFile::encodeName(dir_.path()).toStdString();
}

TempDir::~TempDir() {
  if (dir_.isValid()) RemoveTree(path_);
}

}  // namespace fixtures

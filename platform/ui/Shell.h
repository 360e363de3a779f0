#pragma once

#include <QUrl>
#include <functional>
#include <string>

// Opens a local file in the desktop's default application; the name's bytes are kept.
void ShellOpenFile(const std::string& fileName);
// Opens a web address in the default browser.
void ShellOpenUrl(const QString& address);

// Test seam: while set, requests go to the recorder instead of the desktop.
void SetShellRecorder(std::function<void(const QUrl&)> recorder);

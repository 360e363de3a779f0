#pragma once

#include <QImage>
#include <string_view>

// Decodes a JPEG picture with libjpeg. A corrupt or truncated picture raises Exception.
[[nodiscard]] QImage DecodeJpeg(std::string_view data);

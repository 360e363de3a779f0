#pragma once

// The base bias of the process's time zone in minutes: added to local standard time it gives
// universal time (-600 for a zone ten hours east of Greenwich). Daylight saving is ignored.
[[nodiscard]] int TimeZoneBaseBias();

#pragma once

// Hands the settings that the platform layer needs (the legacy text encoding) to it. Both
// programs call this once at start, after the application object exists.
namespace App {
void ApplyPlatformSettings();
} // namespace App

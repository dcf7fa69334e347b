#pragma once

// The windows of the program that the main window opens by their names,
// each registered with its factory (WindowRegistry).
namespace WindowRegistry {

void registerProgramWindows();

} // namespace WindowRegistry

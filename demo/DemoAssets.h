#pragma once
// Where the demonstration's wave files are. The form names them relative to the current folder,
// so the program looks for the folder that holds them and starts there.

#include <filesystem>
#include <string>
#include <vector>

// The wave files the form's buttons name.
const std::vector<std::string>& DemoSounds();
// The folders to look in, in order: the current one, then beside the program (its own folder,
// an assets folder in it, and the build's assets folder next to it).
std::vector<std::filesystem::path> DemoAssetFolders(const std::filesystem::path& program);
// The first folder that holds every wave file; empty when none does.
std::filesystem::path FindDemoAssets(const std::vector<std::filesystem::path>& folders);

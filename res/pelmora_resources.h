#pragma once

// Registers the application's compiled-in resources (flag images, icons). The resources live in a
// static library, whose registration object the linker would otherwise drop; every user of a
// ":/..." path calls this first. Safe to call any number of times.
void InitPelmoraResources();

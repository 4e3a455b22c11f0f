// The version information command: the about box with the page fonts in use
// and the versions of the libraries below.
#pragma once

struct Window;

void showAboutBox(Window *parent);

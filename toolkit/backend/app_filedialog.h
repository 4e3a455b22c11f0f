// Group "ruv_filedialog" of the application's configuration file.
#pragma once

#include <cstdio>

struct IniReader;

void app_filedialog_load(IniReader *ini);
void app_filedialog_save(FILE *fp);

// Translated-text accessors over the built-in and the loaded translation
// tables. The tables themselves are not wired in yet: every lookup gives the
// empty text until they are.
#pragma once

void tr_set_group(int group);
void tr_save_group();
void tr_restore_group();
int tr_current_group();
const char *tr_text(int id);
const char *tr_group_text(int group, int id);

// Atomic writing of settings files.
//
// A settings file (styles.conf, main.conf, the bookmark files) is always
// written whole. Writing it in place would leave a truncated file behind when
// the program dies, the disk fills up or a write fails half-way, and every
// setting in it would be lost. A SettingsFile therefore writes into a new
// temporary file in the same directory; settings_file_commit flushes it to
// disk and renames it over the old file in one step. When anything fails the
// temporary file is removed and the old file stays exactly as it was.
#pragma once

#include <cstdio>
#include <memory>

struct SettingsFile;

// Starts writing the file named by joining dir and name with "/" (dir may be
// null or empty for a name that is already a path). Returns none when the
// temporary file cannot be created; the target is not touched. Returns none
// too, with a warning on standard error, when the file exists without write
// permission for its owner: the user made it read-only, so it is kept.
// Temporary files of earlier writes that were never finished (their process
// is gone, or they are an hour old) are removed first.
SettingsFile *settings_file_create(const char *dir, const char *name);

// The stream to print the file's contents to.
FILE *settings_file_stream(SettingsFile *file);

// The path the file will have once committed.
const char *settings_file_path(const SettingsFile *file);

// Flushes the data to disk and moves the new file into place. Returns true
// when the new contents are now the file; false when any write, the flush or
// the rename failed, in which case the old file is unchanged. Frees the
// object in both cases; an absent object gives false.
bool settings_file_commit(SettingsFile *file);

// Drops the new contents: removes the temporary file and frees the object.
// The old file stays. An absent object is allowed.
void settings_file_discard(SettingsFile *file);

struct SettingsFileDiscard {
    void operator()(SettingsFile *file) const { settings_file_discard(file); }
};
// Owner that discards an uncommitted file; commit with
// settings_file_commit(owner.release()).
using SettingsFilePtr = std::unique_ptr<SettingsFile, SettingsFileDiscard>;

// An exclusive advisory lock on a settings directory, for re-reading one of
// its files, merging and writing it while another instance of the program
// waits its turn. Waits up to ten seconds for the other holder; after that,
// or where the file system has no locks, gives none and the caller goes on
// unlocked rather than lose its settings. Only one lock per directory may be
// held in a process at a time.
struct SettingsLock;
SettingsLock *settings_lock(const char *dir);
// Releases the lock; an absent one is allowed.
void settings_unlock(SettingsLock *lock);

struct SettingsUnlock {
    void operator()(SettingsLock *lock) const { settings_unlock(lock); }
};
using SettingsLockPtr = std::unique_ptr<SettingsLock, SettingsUnlock>;

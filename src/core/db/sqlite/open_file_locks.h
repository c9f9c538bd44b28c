#pragma once

// SQLite's unix files lock with POSIX record locks, which belong to the process: the kernel
// drops every one of them on a file as soon as ANY descriptor of that file is closed in the
// process, whoever opened it (a file dialog probing the database's folder, a copy, a backup).
// The engine would then go on as if it held its locks while other processes see none, take
// the write-ahead log for abandoned and delete it: the way databases get corrupted.
//
// Installed, the engine's record locks are open-file-description locks instead, taken on one
// private descriptor per file: they last until the engine itself closes its last descriptor
// of the file, whatever else in the process opens and closes it. Between processes they
// conflict with POSIX locks exactly as POSIX locks do, so any other SQLite program keeps
// working beside us. Within the process they behave as SQLite expects of POSIX locks: one
// lock per file that every connection to it shares, released by any of them.
namespace nexor::db::sqlite {

// Replaces the unix VFS's fcntl and close with the ones that keep the locks (once per
// process; later calls do nothing). Runs when the library loads, before any database opens:
// a lock taken before it would not be released after it. Where the kernel lacks such locks,
// the POSIX ones stay in use.
void installOpenFileLocks();

// True once installed.
bool openFileLocksInstalled();

} // namespace nexor::db::sqlite

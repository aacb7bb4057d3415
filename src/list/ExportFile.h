#pragma once
// The dated export file: the marked records in the layout of the property
// data file, under ExportPath + yyyymmdd + ".d" + a free two-digit number.
#include "model/AtomicFile.h"
#include "model/BukkenRecord.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mimosa::list {

struct ExportDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Today in local time.
ExportDate Today();

// "yyyymmdd".
std::string DateStamp(ExportDate date);

// Paths held in settings are CP932 bytes; the file system wants UTF-8.
std::string FileSystemPath(std::string_view cp932Path);

// Whether anything (file, folder, dangling link) already has this name.
bool PathExists(std::string_view cp932Path);

// The folder part of a path, up to and including its last "/".
std::string FolderOf(std::string_view path);

using ExistsTest = std::function<bool(const std::string& cp932Path)>;

// exportPath + yyyymmdd + ".d" + the lowest of 00..99 whose name is free;
// the bare ".d" when all hundred are taken (that file is then replaced).
std::string ExportFileName(std::string_view exportPath, ExportDate date,
                           const ExistsTest& exists = PathExists);

// Called before each record is written: its running number (1 for the
// first) and the record.
using RecordProgress = std::function<void(int number, const model::BukkenRecord& record)>;

// The records of the given slots, in that order, exactly as the property
// data file writes them. Slots outside the list are passed over.
std::string ExportContent(const std::vector<model::BukkenRecord>& list,
                          const std::vector<int>& slots, const RecordProgress& progress = {});

// Writes ExportContent to fileName (CP932 path) as a whole: on failure the
// folder holds no partial file and an older file of that name is kept.
model::WriteResult ExportMarked(const std::string& fileName,
                                const std::vector<model::BukkenRecord>& list,
                                const std::vector<int>& slots, const RecordProgress& progress = {});

} // namespace mimosa::list

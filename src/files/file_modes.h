// Who may read and write a file that another part of the program makes in the working folder itself (a
// report's PDF file, a workbook), by the rule of the files the layer makes (newFileMode, working_folder.h),
// given by the layer's calls (file_calls.cpp): the folder's users open a report or a workbook of a colleague
// as they open the company.
#pragma once

namespace kv {

// Gives a file just made for its owner alone (its descriptor) what the folder gives every new file: what the
// user's umask leaves of 0666, and read and write for the group, or for every user, where the folder lets
// that class write in it. A mode that cannot be set is no failure: the others are then refused the file.
void giveNewFileMode(int fd);

}  // namespace kv

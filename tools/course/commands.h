// The commands of golvantrix-course. Each takes the arguments after its own
// name and returns the exit status: 0 done, 1 a problem was found, 2 bad
// arguments.
#pragma once

#include <string>

int command_build(int argc, char** argv);   // build SOURCE... -o DIR
int command_decode(int argc, char** argv);  // decode FILE
int command_check(int argc, char** argv);   // check FILE...
int command_preview(int argc, char** argv); // preview FILE... -o PNG
int command_view(int argc, char** argv);    // view FILE... [--from X,Y] [--to X,Y] ... -o PNG
int command_green(int argc, char** argv);   // green FILE... [--from X,Y] [--slope K,INDEX] -o PNG

// Reads a whole host file; 1 on success.
int read_host_file(const char* path, std::string* bytes);

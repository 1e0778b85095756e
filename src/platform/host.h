// What the game core asks of the machine it runs on: retrace ticks, the
// keyboard, the speaker, the text screen. The host (windowed or headless) is
// chosen once at start; the core only ever calls these functions.
//
// Time is a virtual clock of 70 ticks a second, counted in 1/64 ticks: a
// retrace moves it to the next whole tick and a key poll that finds nothing
// moves it by 1/64 tick. A window keeps it in step with the wall clock;
// headless runs never wait, and give the same game for the same keys.
#pragma once

#include <cstdint>

// Waits for the start of the next vertical retrace (one tick).
void host_wait_retrace();
// 1 when a key is waiting (without taking it). An empty poll advances time.
int host_key_waiting();
// Takes the next key, waiting for one: ASCII code, or 0x80 + scan code.
uint16_t host_read_key();
// Reads and drops every key already waiting.
void host_discard_keys();
// Speaker: square wave of 1193182 / divisor Hz; 0 switches it off.
void host_speaker(uint16_t divisor);
// The card left graphics for the text screen.
void host_text_mode();
// Text written on the text screen.
void host_text_out(const char* text);
// The game cannot go on as the player meant (a course that cannot be found,
// say); its own message is on the screen. The host tells the player outside
// the game too (stderr), and the run ends with a failure status.
void host_report_problem(const char* text);
// Something the player should know that did not stop the game (a damaged
// file kept aside, a line of a file passed over): said outside the game
// (stderr), the run's status unchanged.
void host_report_note(const char* text);
// How many status reads the rest of a display period allows (for the speed
// calibration); returns at the start of the next retrace, like the count.
int32_t host_polls_per_retrace();
// 1 when the player asked to start at the start menu, without the opening.
int host_skip_opening();

// Driving the in-process host from tests. After test_host_reset the host runs
// with no window and no script; keys pushed with test_host_push_key behave
// like the plain keys of a key script: each one becomes waiting after two
// empty polls since the previous key was read, so the discard that starts a
// prompt never eats it. When no key is left and the game has polled for ten
// seconds of virtual time, Esc is answered so that no wait can hang a test.
#pragma once

#include <cstdint>

#include "platform/host_control.h"

using TestSpeakerEvent = HostSpeakerEvent;

void test_host_reset();
// A key answering the screen (plain key of a script).
void test_host_push_key(uint16_t key);
// The same, not before wait_units (1/64 ticks) after the previous key was
// read: a script's "wait" before a key.
void test_host_push_key_wait(uint16_t key, int64_t wait_units);
// A key typed at this moment: enters the keyboard buffer at once (dropped
// when the buffer is full), as typing ahead does.
void test_host_type_key(uint16_t key);
// Loads a key script as the run's keys. 1 on success; 0 with the message in
// test_host_error().
int test_host_load_script(const char* text);
const char* test_host_error();
// The last problem the game reported since the reset ("" when none).
const char* test_host_problem();
// The notes the game gave since the reset, one a line.
const char* test_host_notes();

uint32_t test_host_ticks();
int test_host_in_text_mode();
// Everything written on the text screen since the reset.
const char* test_host_text();
// Current speaker divisor (0 off) and the switchings since the reset.
uint16_t test_host_speaker();
int test_host_speaker_log(const TestSpeakerEvent** events);

// Pieces of the windowed host that tests look at directly.
#pragma once

#include <SDL.h>
#include <cstdint>

struct KeyMapState {
    char swallow_text; // text that repeats a keypad key already taken
};

// The key code of a window event: ASCII, or 0x80 + scan code for extended
// keys; -1 when the event is no key for the game.
int window_map_key(const SDL_Event* event, KeyMapState* state);

// 1 for the Alt+Enter that switches full screen.
int window_is_fullscreen_toggle(const SDL_Event* event);

// Frames presented since the window opened.
int window_presents();
SDL_Renderer* window_renderer();
SDL_Window* window_handle();

// The speaker as sound: events are queued with their virtual times and the
// audio thread renders them, never running ahead of the game's clock.
void window_audio_render(int16_t* out, int samples);
void window_audio_event(uint16_t divisor, int64_t now_units);
// For tests: sound starts at start_units with the game's clock at game_now.
void window_audio_reset(int64_t start_units, int64_t game_now);
void window_audio_clock(int64_t game_now);

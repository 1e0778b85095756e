// The one record of shared game state: the ten players and everything the
// Parts of the game hand each other between turns.
#pragma once

#include <cstdint>

// A position on the hole, in hole units of a quarter foot (12 per yard).
struct HolePoint {
    int16_t x;
    int16_t y;
};

// A point on the overhead map, where a stroke came to rest.
struct TrackPoint {
    int16_t x;
    int16_t y;
};

constexpr int max_players = 10;
constexpr int holes_per_game = 18;
constexpr int track_points = 10;
constexpr int name_bytes = 9;
constexpr int hole_name_bytes = 15;

struct PlayerRecord {
    char name[name_bytes];          // up to 8 characters and a zero byte
    uint8_t holed;                  // finished the current hole
    uint8_t ball_colour;            // 0..15
    TrackPoint track[track_points]; // map points of this hole's strokes
    int16_t strokes[holes_per_game];
    HolePoint ball_pos; // ball while another player has the turn
    int16_t distance;   // to the pin after the last stroke
    int16_t setting;    // 3 * meter speed + hook/slice level
    int16_t total;      // strokes of the completed holes
};

struct GameState {
    PlayerRecord players[max_players];
    int16_t player_count;
    int16_t current_player;
    int16_t last_shooter;
    int16_t leader;
    int16_t player_changed;
    int16_t new_hole;
    int16_t current_hole;
    char current_hole_name[hole_name_bytes];
    int16_t game_over;
    int16_t restored;
    uint8_t sound_flags;
    int16_t tree_kind;
    uint16_t random_state;
    HolePoint ball;
    HolePoint aim;
    double distance_to_aim;
    int16_t green_view;
    int16_t in_sand;
    int16_t holed_out;
    int16_t ball_screen_x;
    int16_t ball_screen_y;
    int16_t pan_steps;
    float power_factor;
    int16_t meter_speed;
    // For the hosts' view of the game; nothing the game decides reads them.
    int16_t screen;                      // a ScreenKind: what waits for a key now
    int16_t screen_value;                // the player count typed so far on its prompt
    int16_t hole_in_play;                // a hole is loaded and being played
    int8_t hole_numbers[holes_per_game]; // the number of the hole played at each index, 0 unknown
};

// Sound options held in sound_flags.
constexpr uint8_t sound_tree_tone = 1;
constexpr uint8_t sound_strike_tone = 2;
constexpr uint8_t sound_sunk_tune = 4;

constexpr uint16_t random_seed = 778;

extern GameState game;

// Puts the whole game state back to its values at program start.
void reset_game_state();

// Difficulty 1..5 of a setting code 0..8.
int16_t rating(int16_t setting);

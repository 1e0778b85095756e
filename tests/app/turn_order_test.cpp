#include <gtest/gtest.h>

#include <initializer_list>

#include "app/turn_order.h"
#include "core/game_state.h"

namespace {

void players(int count)
{
    reset_game_state();
    game.player_count = static_cast<int16_t>(count);
}

// Scores of every player on one hole.
void scores(int hole, std::initializer_list<int16_t> s)
{
    int i = 0;
    for (int16_t v : s)
        game.players[i++].strokes[hole] = v;
}

// The first turn of hole h.
int16_t first_turn(int16_t h)
{
    game.current_hole = h;
    game.new_hole = 1;
    choose_next_player();
    EXPECT_EQ(game.new_hole, 0);
    return game.current_player;
}

} // namespace

TEST(TurnOrder, FirstHoleStartsWithPlayerZeroAndTouchesNoBall)
{
    players(3);
    game.leader = 2;
    game.current_player = 2;
    game.player_changed = 1;
    game.ball = HolePoint{7, 8};
    game.players[0].setting = 8;
    EXPECT_EQ(first_turn(0), 0);
    EXPECT_EQ(game.leader, 0);
    EXPECT_EQ(game.player_changed, 1);
    EXPECT_EQ(game.ball.x, 7);
    EXPECT_EQ(game.ball.y, 8);
}

TEST(TurnOrder, HonourAndItsTieBreak)
{
    struct Case {
        std::initializer_list<int16_t> two_back, one_back, last;
        int16_t honour;
    } cases[] = {
        {{4, 4, 4, 4}, {5, 5, 5, 5}, {5, 4, 4, 6}, 1}, // tied all the way: the lower number
        {{4, 4, 4, 4}, {5, 5, 3, 5}, {5, 4, 4, 6}, 2}, // the hole before decides
        {{4, 3, 6, 4}, {5, 5, 5, 5}, {5, 4, 4, 6}, 1}, // two holes back
        {{4, 6, 3, 4}, {5, 5, 5, 5}, {5, 4, 4, 6}, 2},
        {{9, 9, 9, 9}, {9, 6, 3, 5}, {5, 4, 4, 4}, 2}, // each tie is against the best so far
        {{9, 9, 9, 9}, {5, 4, 5, 3}, {3, 3, 3, 3}, 3},
        {{9, 9, 9, 9}, {9, 9, 9, 9}, {10, 10, 10, 9}, 3},
    };
    for (const Case& c : cases) {
        players(4);
        scores(2, c.two_back);
        scores(3, c.one_back);
        scores(4, c.last);
        EXPECT_EQ(first_turn(5), c.honour) << "honour " << c.honour;
    }
    // Only the hole before counts when it is the second hole.
    players(2);
    scores(0, {4, 4});
    EXPECT_EQ(first_turn(1), 0);
}

TEST(TurnOrder, LeaderChangesOnlyToALowerTotal)
{
    struct Case {
        int16_t before;
        int16_t after;
    } cases[] = {{2, 2}, {0, 1}, {1, 1}};
    for (const Case& c : cases) {
        players(3);
        game.players[0].total = 80;
        game.players[1].total = 78;
        game.players[2].total = 78;
        game.leader = c.before;
        first_turn(4);
        EXPECT_EQ(game.leader, c.after) << "leader before " << c.before;
    }
}

TEST(TurnOrder, FarthestBallPlaysAndTiesMoveOnInNumberOrder)
{
    // Player 2 of 4 has the honour and drives; the rest play from the tee in
    // the order 3, 0, 1, each keeping the tee's distance until they play.
    players(4);
    for (int i = 0; i < 4; ++i) {
        game.players[i].distance = 3000;
        game.players[i].ball_pos = HolePoint{0, 0};
    }
    game.current_player = 2;
    game.ball = HolePoint{0, 0};
    const int16_t expected[] = {3, 0, 1};
    for (int16_t e : expected) {
        game.players[game.current_player].distance = 500; // after the drive
        game.ball = HolePoint{static_cast<int16_t>(10 + game.current_player), 2500};
        const int16_t shooter = game.current_player;
        choose_next_player();
        EXPECT_EQ(game.current_player, e);
        EXPECT_EQ(game.player_changed, 1);
        EXPECT_EQ(game.players[shooter].ball_pos.x, 10 + shooter); // the ball was put down
        EXPECT_EQ(game.ball.x, 0);                                 // and the tee taken up
    }
    // Now all on the fairway: the farthest plays, its ball handed over.
    game.players[1].distance = 500;
    game.players[1].ball_pos = game.ball = HolePoint{11, 2500};
    game.players[0].distance = 700;
    choose_next_player();
    EXPECT_EQ(game.current_player, 0);
    EXPECT_EQ(game.ball.x, 10);

    // A tie keeps the turn with the player who just played.
    game.players[3].distance = 700;
    choose_next_player();
    EXPECT_EQ(game.current_player, 0);
    EXPECT_EQ(game.player_changed, 0);

    // A finished player is never chosen, however far the record says.
    game.players[0].holed = 1;
    game.players[0].distance = 9000;
    choose_next_player();
    EXPECT_EQ(game.current_player, 3);
    EXPECT_EQ(game.ball.x, 13);
}

TEST(TurnOrder, AlonePlayerAlwaysKeepsTheTurn)
{
    players(1);
    game.ball = HolePoint{5, 6};
    game.player_changed = 1;
    choose_next_player();
    EXPECT_EQ(game.current_player, 0);
    EXPECT_EQ(game.player_changed, 0);
    EXPECT_EQ(game.ball.x, 5);
    EXPECT_EQ(game.players[0].ball_pos.y, 6);
}

// The menus' records as a new process starts with them (the doll menu's pick at 255, every scene's state
// and image handles at 0), put back by the scenario games before a game starts, so that a menu opened
// in a later game of the process does not read what a menu of an earlier one left.
#pragma once

#include "menus/costume.h"
#include "menus/doll_book.h"
#include "menus/doll_box.h"
#include "menus/doll_menu.h"
#include "menus/doll_status.h"
#include "menus/ending.h"
#include "menus/item_bag.h"
#include "menus/menu_scenes.h"
#include "menus/menu_services.h"
#include "menus/profile.h"
#include "menus/reincarnation.h"
#include "menus/reinforce.h"
#include "tests/data/start_values.h"

// The tables start-up reads (the pose sheets, the place-met lines, the ending's times) are among them:
// start-up reads them again.
inline const StartValues menu_start_values(
    // the doll menu and what it hands over
    doll_menu, doll_menu_choice, menu_party, doll_menu_hop_counter, doll_menu_images, doll_menu_core,
    doll_menu_party, doll_menu_stored,
    // the other menu scenes
    doll_box, doll_box_images, box_scene_box, doll_status_view, doll_status_core, doll_status_party,
    doll_status_images, doll_status_box_return, place_met_texts, item_bag, item_bag_images, bag_item_in_use,
    reinforce_entry, reinforce_work, reinforce_points, reinforce_images, reincarnation, reincarnation_images,
    costume, costume_images, doll_book, doll_book_images, profile, ending, ending_images, ending_music,
    ending_times, companion_doll, DollSpriteLoadFlags);

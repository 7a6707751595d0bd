#!/usr/bin/env python3
"""Writes sentences.txt: the varied English sentences of the acoustic-model
training corpus, beside the phrasebook's own phrases and the voice commands.

The sentences come from templates filled with travel and everyday words, so
that every phone is heard in many neighbourhoods (word starts and ends,
clusters, every vowel next to every class of consonant) and in the kinds of
sentences a traveller says. Deterministic: the same script writes the same
file.

    python3 data/training/make_sentences.py > data/training/sentences.txt
"""

import random

PLACES = [
    "station", "airport", "hotel", "museum", "bank", "pharmacy", "hospital", "market", "beach",
    "church", "castle", "library", "park", "theatre", "cinema", "restaurant", "bakery",
    "supermarket", "embassy", "harbour", "bridge", "square", "cathedral", "gallery", "zoo",
    "stadium", "university", "pool", "post office", "police station", "bus stop", "taxi rank",
    "town hall", "tourist office", "car park", "petrol station", "laundry", "hairdresser",
    "butcher", "chemist", "bookshop", "newsstand", "garage", "temple", "mosque", "palace", "tower",
    "fountain", "garden", "exhibition", "ticket office", "waiting room", "lost property office",
    "information desk", "exit", "entrance", "lift", "highway", "crossroads", "roundabout",
    "campsite", "youth hostel", "ferry terminal", "railway station", "shopping centre",
    "city centre", "old town", "concert hall", "swimming pool", "dentist", "doctor's surgery",
]

TRANSPORT = ["bus", "train", "tram", "taxi", "ferry", "plane", "boat", "coach", "shuttle", "flight",
             "subway", "night bus", "express train", "cable car", "water taxi"]
CITIES = """London Paris Berlin Madrid Rome Tokyo Cairo Boston Chicago Vienna Prague Dublin Lisbon
Athens Amsterdam Brussels Munich Milan Venice Florence Barcelona Seville Geneva Zurich Oslo Stockholm
Helsinki Warsaw Budapest Moscow Istanbul Sydney Toronto Montreal Dallas Denver Seattle Miami Atlanta
Houston Phoenix Detroit Glasgow Edinburgh Manchester Liverpool Bristol Oxford Cambridge Naples
Hamburg Frankfurt Cologne Dresden Lyon Marseille Nice Bordeaux Valencia Malaga Porto Krakow Vancouver
Melbourne Auckland Singapore Bangkok Delhi Mumbai Beijing Shanghai Seoul Osaka Kyoto Dubai Casablanca
Nairobi Lima Santiago Havana Mexico""".split()
FOODS = """soup salad bread cheese chicken fish steak rice pasta pizza sandwich omelet sausage
potatoes vegetables beans lamb pork beef shrimp lobster mushrooms onions tomatoes carrots cabbage
spinach noodles dumplings pancakes waffles yogurt porridge cereal toast butter jam honey eggs
bacon ham olives garlic lemon cake pie biscuits chocolate ice cream fruit apple banana orange
grapes cherries strawberries peach pear melon pineapple plums""".split()
FOODS = [f for f in FOODS if f not in ("ice", "cream")] + ["ice cream", "apple pie", "fish soup",
                                                           "green salad", "roast chicken", "fried rice"]
DRINKS = ["coffee", "tea", "water", "juice", "beer", "wine", "milk", "lemonade", "cola", "hot chocolate",
          "mineral water", "orange juice", "red wine", "white wine", "sparkling water", "herbal tea",
          "espresso", "cappuccino", "whisky", "cider"]
OBJECTS = """passport ticket wallet phone camera bag suitcase key map umbrella watch glasses jacket
coat hat scarf gloves shoes book pen laptop charger adapter card receipt guidebook backpack
sunglasses towel blanket pillow toothbrush razor ring necklace bracelet bottle cup plate knife
fork spoon napkin envelope stamp postcard newspaper magazine battery torch lighter""".split()
ADJECTIVES = """big small cheap expensive old new quiet noisy clean dirty cold hot warm cool
comfortable crowded empty full open closed early late quick slow short long heavy light bright
dark beautiful pleasant friendly busy safe dangerous modern ancient famous local fresh spicy
sweet sour salty delicious strange simple difficult easy""".split()
COLOURS = "red blue green yellow black white brown grey pink purple orange golden silver".split()
NUMBERS = """one two three four five six seven eight nine ten eleven twelve thirteen fourteen
fifteen sixteen seventeen eighteen nineteen twenty thirty forty fifty sixty seventy eighty
ninety hundred""".split()
TIMES = ["one o'clock", "two o'clock", "three o'clock", "half past four", "a quarter past five",
         "a quarter to six", "seven thirty", "eight fifteen", "nine forty five", "ten o'clock",
         "noon", "midnight", "eleven twenty", "twelve ten", "six in the morning", "nine in the evening",
         "five in the afternoon", "half past eight", "ten to seven", "twenty past three"]
DAYS = "Monday Tuesday Wednesday Thursday Friday Saturday Sunday".split()
MONTHS = "January February March April May June July August September October November December".split()
ORDINALS = """first second third fourth fifth sixth seventh eighth ninth tenth eleventh twelfth
fifteenth twentieth thirtieth""".split()
PEOPLE = """doctor nurse policeman waiter waitress driver guide pilot receptionist manager porter
chef pharmacist dentist lawyer friend brother sister mother father husband wife son daughter
neighbour teacher student child baby officer mechanic""".split()
CURRENCIES = ["euros", "dollars", "pounds", "francs", "crowns", "yen", "pesos", "rupees"]
WEATHER = ["sunny", "rainy", "cloudy", "windy", "foggy", "snowy", "stormy", "freezing", "very hot",
           "mild", "humid", "dry", "chilly", "wet"]
BODY = "head back stomach throat tooth ear eye leg arm foot knee hand neck chest shoulder finger ankle".split()
ALLERGENS = ["nuts", "peanuts", "milk", "eggs", "wheat", "fish", "shellfish", "penicillin", "cats",
             "dogs", "pollen", "bees", "sesame", "soy"]
ANIMALS = "dog cat horse bird fox rabbit mouse sheep goat cow duck owl frog bear wolf tiger lion".split()
VERBS_PAST = """jumped walked ran climbed looked waited stopped turned slipped crawled rushed
drifted wandered raced hurried stumbled marched strolled""".split()
DIRECTIONS = ["left", "right"]
LANDMARKS = ["traffic lights", "corner", "church", "roundabout", "bridge", "crossroads", "next street",
             "petrol station", "post office", "park", "bank", "end of the road", "second street"]
PAYMENTS = ["credit card", "cash", "cheque", "debit card", "bank transfer", "phone"]
ROOMS = ["single", "double", "twin", "family", "quiet", "larger", "non smoking", "cheaper"]
SERVICES = ["weather", "world clock", "currency", "flights", "maps", "travel guide", "phrase book",
            "settings", "converter", "calculator", "favorites", "downloads", "help"]
PAGES = ["main page", "next page", "previous page", "last topic", "first topic", "upper level",
         "main topics", "phrase list", "favorites", "search results", "settings"]
LANGUAGES = ["English", "French", "German", "Spanish", "Japanese", "Arabic", "Italian", "Russian",
             "Chinese", "Portuguese", "Dutch", "Greek"]
VERBS = """see visit find buy book rent change cancel check open close order try pay send
call watch meet borrow carry fix clean wash""".split()
DISTANCES = ["two hundred metres", "five minutes", "ten minutes", "a short walk", "one kilometre",
             "three blocks", "half an hour", "very far", "quite close", "next door"]


def article(word):
    return ("an " if word[0].lower() in "aeiou" else "a ") + word


TEMPLATES = [
    lambda r: f"Where is the {r.choice(PLACES)}?",
    lambda r: f"How do I get to the {r.choice(PLACES)}?",
    lambda r: f"Is the {r.choice(PLACES)} far from here?",
    lambda r: f"Can you show me the way to the {r.choice(PLACES)}?",
    lambda r: f"The {r.choice(PLACES)} is {r.choice(DISTANCES)} from the {r.choice(PLACES)}.",
    lambda r: f"Is there {article(r.choice(PLACES))} near the {r.choice(PLACES)}?",
    lambda r: f"What time does the {r.choice(PLACES)} open?",
    lambda r: f"The {r.choice(PLACES)} closes at {r.choice(TIMES)}.",
    lambda r: f"Turn {r.choice(DIRECTIONS)} at the {r.choice(LANDMARKS)}.",
    lambda r: f"Go straight ahead past the {r.choice(PLACES)} and turn {r.choice(DIRECTIONS)}.",
    lambda r: f"I would like {article(r.choice(FOODS))}, please.",
    lambda r: f"Could I have {article(r.choice(DRINKS))} and some {r.choice(FOODS)}?",
    lambda r: f"We would like two glasses of {r.choice(DRINKS)} and the {r.choice(FOODS)}.",
    lambda r: f"Is the {r.choice(FOODS)} {r.choice(ADJECTIVES)}?",
    lambda r: f"When does the {r.choice(TRANSPORT)} to {r.choice(CITIES)} leave?",
    lambda r: f"The {r.choice(TRANSPORT)} to {r.choice(CITIES)} leaves at {r.choice(TIMES)}.",
    lambda r: f"I need a ticket to {r.choice(CITIES)} for {r.choice(DAYS)}.",
    lambda r: f"Two return tickets to {r.choice(CITIES)}, please.",
    lambda r: f"Does this {r.choice(TRANSPORT)} stop at the {r.choice(PLACES)}?",
    lambda r: f"My flight to {r.choice(CITIES)} is delayed by {r.choice(NUMBERS[:5])} hours.",
    lambda r: f"How much does {article(r.choice(OBJECTS))} cost?",
    lambda r: f"It costs {r.choice(NUMBERS)} {r.choice(CURRENCIES)}.",
    lambda r: f"I have lost my {r.choice(OBJECTS)} at the {r.choice(PLACES)}.",
    lambda r: f"Somebody has stolen my {r.choice(OBJECTS)}.",
    lambda r: f"Please call {article(r.choice(PEOPLE))}.",
    lambda r: f"My {r.choice(PEOPLE)} is waiting at the {r.choice(PLACES)}.",
    lambda r: f"We are staying at the hotel for {r.choice(NUMBERS[1:10])} nights.",
    lambda r: f"I would like to book {article(r.choice(ROOMS))} room for {r.choice(DAYS)}.",
    lambda r: f"Can I pay by {r.choice(PAYMENTS)}?",
    lambda r: f"I am allergic to {r.choice(ALLERGENS)}.",
    lambda r: f"My {r.choice(BODY)} hurts.",
    lambda r: f"I have a pain in my {r.choice(BODY)}.",
    lambda r: f"The weather is {r.choice(WEATHER)} in {r.choice(CITIES)} today.",
    lambda r: f"It will be {r.choice(WEATHER)} on {r.choice(DAYS)}.",
    lambda r: f"What is the weather like in {r.choice(CITIES)}?",
    lambda r: f"The meeting starts at {r.choice(TIMES)} on {r.choice(DAYS)}.",
    lambda r: f"We arrive on the {r.choice(ORDINALS)} of {r.choice(MONTHS)}.",
    lambda r: f"Do you have {article(r.choice(ADJECTIVES))} {r.choice(OBJECTS)}?",
    lambda r: f"I am looking for {article(r.choice(COLOURS))} {r.choice(OBJECTS)}.",
    lambda r: f"The {r.choice(ADJECTIVES)} {r.choice(ANIMALS)} {r.choice(VERBS_PAST)} over the "
              f"{r.choice(ADJECTIVES)} {r.choice(OBJECTS)}.",
    lambda r: f"A {r.choice(COLOURS)} {r.choice(ANIMALS)} {r.choice(VERBS_PAST)} past the {r.choice(PLACES)}.",
    lambda r: f"Open the {r.choice(SERVICES)}.",
    lambda r: f"Show me the {r.choice(SERVICES)}.",
    lambda r: f"Go to the {r.choice(PAGES)}.",
    lambda r: f"Switch to the {r.choice(SERVICES)}.",
    lambda r: f"Do you speak {r.choice(LANGUAGES)}?",
    lambda r: f"Please translate this into {r.choice(LANGUAGES)}.",
    lambda r: f"I want to {r.choice(VERBS)} the {r.choice(OBJECTS)}.",
    lambda r: f"Could you help me {r.choice(VERBS)} {article(r.choice(OBJECTS))}?",
    lambda r: f"The {r.choice(OBJECTS)} is too {r.choice(ADJECTIVES)}.",
    lambda r: f"There are {r.choice(NUMBERS)} people in our group.",
    lambda r: f"Room number {r.choice(NUMBERS)} {r.choice(NUMBERS[:9])}, please.",
    lambda r: f"The {r.choice(PEOPLE)} said the {r.choice(PLACES)} was {r.choice(ADJECTIVES)}.",
    lambda r: f"Call me at {r.choice(TIMES)} on {r.choice(DAYS)} {r.choice(['morning', 'evening', 'afternoon'])}.",
    lambda r: f"Is it {r.choice(ADJECTIVES)} to walk to the {r.choice(PLACES)} at night?",
    lambda r: f"Which {r.choice(TRANSPORT)} goes to the {r.choice(PLACES)}?",
    lambda r: f"How long does it take to get to {r.choice(CITIES)} by {r.choice(TRANSPORT)}?",
    lambda r: f"I was born in {r.choice(CITIES)} in {r.choice(MONTHS)}.",
    lambda r: f"My {r.choice(PEOPLE)} lives in {r.choice(CITIES)}.",
    lambda r: f"Convert {r.choice(NUMBERS)} {r.choice(CURRENCIES)} into {r.choice(CURRENCIES)}.",
    lambda r: f"What time is it in {r.choice(CITIES)}?",
]

# Phonetically dense sentences, written for this corpus, that put sounds in
# neighbourhoods the templates seldom reach.
RICH = """The judge shouldn't measure the leisure of a vision.
Thick fog hid the thin path through the woods.
She sells sea shells by the shore of the bay.
Choose the cheap cheese, not the expensive one.
The young boy enjoyed the noisy toy in the garage.
Both brothers bathed in the smooth warm water.
Azure skies gleamed over the azure sea.
A huge ship carried sugar and rouge to the usual port.
Please put the pudding on the wooden shelf.
The fox jumped quickly over the lazy brown dog.
Jack's pig ate the big fig in the jug.
Vivid violets covered the valley in the evening.
Watch the white whale swim towards the west.
Yesterday the yacht sailed to the yellow island.
The zebra zigzagged through the zoo at dawn.
Ought the author to have thought of the awful storm?
Her bird heard the early words of the nurse.
The cow found a brown mouse under the house.
Try to buy five fine kites by Friday night.
Soy oil spoiled the boy's coin.
Go slowly home over the snowy road.
Put the blue shoe into the new room soon.
Look, the cook took a good book.
The cat sat back and had a snack.
Ten men said the bed was wet.
Six big fish swim in this dim pit.
He sees three green trees near the sea.
They gave eight grey plates away.
The car parked far from the dark farm.
Pour more warm water into the small saucer.
Thanks for the theory about the thirsty thief.
The teacher watched the children reaching for the peaches.
Gentle George judged the large orange badge.
Pleasure and treasure were his usual measure.
Singing and ringing, the young king was bringing the song.
Strong winds struck the strange street.
Splash the spring water on the sprouts.
Twelve wolves howled twelve times.
Asked and answered, the texts were fixed.
Clothes and months are hard words to say.
Crisp crusts crackle in the bread basket.
Gloves and glasses glow in the gloomy glen.
Blue blocks blocked the blank black road.
Fresh fried fish fills the French cafe.
Bright brown bread breaks breakfast.
Drive the dry truck through the dreary tree line.
The grey goose grazed near the green grass.
Twenty twins twisted the tweed twine.
Quick quiet queens argued quite often.
Squeeze the square squash quickly.
The scholar scrubbed the scratched screen.
Small smiles smoothed the smoky shop.
Snow snuck into the snug snack bar.
Play the plain plastic plates please.
Clean cloth clings to the clever clown.
The bold bull pulled the full wool bag.
Whose huge hut was hit by the hail?
A humid hum came from the human hive.
Mail the rail pass to the pale sailor.
Nine new nurses need new knitting needles.
Every mother met her many merry friends.
Lovely lilies line the little lane.
Really rare red roses grow round the ruins.
Unusual visual illusions amused the audience.
Cheerful children chose cherry cheesecake.
Just the jolly jester joined the journey.
She should shop for shirts and shoes.
The zoo's zany zebras zipped through the haze.
Thirty thousand thrilled fans cheered.
This and that, then there, they gathered.
The very vivid violin vibrates.
Few fuel views confuse cute mules.
Beautiful music fused with humorous tunes.
Aunt Ann laughed at the last half of the class.
Father calmed the palm trees in the yard.
Order the north door for the fourth floor.
Our hour of power was loud and proud.
I like my bike, my kite and my pie.
Oil and toil spoil the royal soil.
Though the road was old, the boat floated home.
Fool the moose with a smooth blue spoon.
Could you pull the hook and put it in the book?
Hold the cold gold bowl with both hands.
Earth's first girl learned the word worth.
Measure the azure beige garage.
Pack the black bag and catch the cab.
Get the red pen and let the men rest.
Sit still and fill the tin with milk.
Keep the cheap seat and eat the meat.
Take the same train and pay the fare.
Stop the hot pot and mop the top.
Thumbs up for the tough young drummer.
Push the bush back and look at the wood.
The goose knew a few truths about food.
Move the group through the blue room.
Buy nine white kites by night.
Mount the brown cloud around the town.
Join the noisy boys in the foyer.
Slow boats go home over the ocean.
Air fares to Paris are rarely fair.
Here is a clear beer near the pier.
Tour the poor moor in the cure.""".split("\n")


def main():
    r = random.Random(20240611)
    seen = set()
    out = []
    for line in RICH:
        line = line.strip()
        if line and line not in seen:
            seen.add(line)
            out.append(line)
    target = 3000
    attempts = 0
    while len(out) < target and attempts < 200000:
        attempts += 1
        sentence = r.choice(TEMPLATES)(r)
        sentence = sentence[0].upper() + sentence[1:]
        if sentence in seen:
            continue
        seen.add(sentence)
        out.append(sentence)
    for s in out:
        print(s)


if __name__ == "__main__":
    main()

package com.biscuit.game;

/** A host class with none of the methods the game calls. */
public class BareHost {}

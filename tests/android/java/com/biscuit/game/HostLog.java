package com.biscuit.game;

import java.util.ArrayList;
import java.util.List;

/** Records every host method that ran, as "name(descriptor) argument", for the native tests. */
public final class HostLog {
  private static final List<String> calls = new ArrayList<>();

  /** The method named here throws after recording itself; null: none throws. */
  public static String throwIn = null;

  private HostLog() {}

  static void record(String call) {
    calls.add(call);
    String name = call.substring(0, call.indexOf('('));
    if (name.equals(throwIn)) throw new IllegalStateException("host failed in " + name);
  }

  /** Every call since the last take, joined with '|', and forgets them. */
  public static String take() {
    String all = String.join("|", calls);
    calls.clear();
    return all;
  }
}

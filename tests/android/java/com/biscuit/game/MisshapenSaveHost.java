package com.biscuit.game;

/** A host class whose getInstance is right but whose gallery method takes the wrong type. */
public class MisshapenSaveHost {
  private static final MisshapenSaveHost instance = new MisshapenSaveHost();

  public static MisshapenSaveHost getInstance() {
    HostLog.record("getInstance()Lcom/biscuit/game/MisshapenSaveHost;");
    return instance;
  }

  public void saveImageToGallery(CharSequence file) {
    HostLog.record("saveImageToGallery(Ljava/lang/CharSequence;)V " + file);
  }
}
